# The balance chart of `make report`, from build/report/balance.csv (written by `autoplay --report`):
# win rate per level and skill as grouped bars on the left axis, mean time to finish with its
# standard deviation as error bars on the right axis. Draws balance.png and balance.svg.
#   gnuplot -e "folder='build/report'" tools/balance-chart.gp
if (!exists("folder")) folder = "build/report"
csv = folder . "/balance.csv"

set datafile separator comma
set key outside right top vertical Left reverse spacing 1.3
set title "Balance: the automatic player, 20 seeds per level and skill" font ",14"
set xlabel "level (list entry)"
set ylabel "win rate (%)"
set y2label "time to finish, won runs (s, mean ± standard deviation)"
set yrange [0:100]
set ytics 0, 20, 100 nomirror
set y2range [0:*]
set y2tics nomirror
set grid ytics lc rgb "#dddddd"
set xtics 1 nomirror
set style fill solid 0.85 noborder
set boxwidth 0.24

# The three playing skills side by side around each level: one hue per skill, light for the bars
# and dark for the times, so that a time stays readable over its own bar.
array colour[3] = ["#e6963c", "#4696e6", "#50be6e"]
array dark[3] = ["#8a4a08", "#124f8c", "#1d6b38"]
offset(skill) = (skill - 2) * 0.26
only(skill, value) = column("skill") == skill ? value : NaN

stats csv using "level" nooutput
set xrange [STATS_min - 0.6 : STATS_max + 0.6]

chart = 'plot for [s = 1:3] csv using (column("level") + offset(s)):(only(s, 100 * column("win_rate"))) ' . \
        'with boxes lc rgb colour[s] title sprintf("win rate, skill %d", s), ' . \
        'for [s = 1:3] csv using (column("level") + offset(s)):(only(s, column("time_mean"))):"time_sd" axes x1y2 ' . \
        'with yerrorbars pt 7 ps 1 lw 1.5 lc rgb dark[s] title sprintf("time to finish, skill %d", s)'

set terminal pngcairo size 1300, 560 font "DejaVu Sans,10"
set output folder . "/balance.png"
eval chart
set terminal svg size 1300, 560 dynamic font "DejaVu Sans,10"
set output folder . "/balance.svg"
eval chart
set output
