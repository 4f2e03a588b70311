# "click": a soft wooden tick for buttons, about 45 ms. A falling two-partial tone gives the
# knock; a breath of band-limited noise gives it a touch of attack without a hard edge.
. "$(dirname "$0")/sound_kit.sh"

render knock synth 0.045 sine 1300:820 sine mix 2600:1700 fade q 0.0015 0.045 0.042 vol 0.6
render touch synth 0.012 pinknoise sinc 1500-5000 fade q 0.001 0.012 0.010 vol 0.15
mix click knock touch
finish click -9
