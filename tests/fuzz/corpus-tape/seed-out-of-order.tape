autoplay input tape 1
0 L 1 0
3 D 1 1
2 U 1 1
