autoplay input tape 1
0 L 1 0
12 D 200 500
13 M 230 480
40 U 230 480
90 S 0 0
91 E 0 0
