# "water": the flood rushing through the opened channel, about 1.3 s. Three bands of noise swell
# one after the other, low to high, so the rush seems to sweep upwards and settle; a scatter of
# bubbles (short rising blips) rides on top.
. "$(dirname "$0")/sound_kit.sh"

LENGTH=1.2

# band NAME LOW-HIGH PEAK-TIME LEVEL: noise in one band, swelling to its peak and ebbing away
band() {
    ebb=$(awk -v p="$3" -v l="$LENGTH" 'BEGIN { print l - p }')
    render "$1" synth "$LENGTH" pinknoise sinc "$2" fade h "$3" "$LENGTH" "$ebb" vol "$4"
}
band low 150-700 0.35 0.5
band mid 700-1800 0.5 0.3
band high 1800-4500 0.6 0.12
mix rush low mid high
shape rush tremolo 9 25

# bubble NAME HZ START: one bubble, its pitch rising as it bursts
bubble() {
    render "$1" synth 0.045 sine "$2:$(($2 * 8 / 5))" fade q 0.003 0.045 0.04 vol 0.12
    at "$1" "$3"
}
bubble b1 520 0.12
bubble b2 780 0.21
bubble b3 610 0.30
bubble b4 940 0.37
bubble b5 700 0.46
bubble b6 1150 0.52
bubble b7 560 0.61
bubble b8 860 0.70
bubble b9 650 0.82
bubble b10 1020 0.93
mix water rush b1 b2 b3 b4 b5 b6 b7 b8 b9 b10
# The room rings on a little past the rush, then dies away.
shape water pad 0 0.3 reverb 25 50 50 100 0 0
shape water trim 0 1.35 fade t 0 1.35 0.15
finish water -6
