# "pull": a brick sliding home and settling, about 200 ms. A short scrape of low, soft noise
# leads into a muffled thud whose pitch falls as it dies away.
. "$(dirname "$0")/sound_kit.sh"

render slide synth 0.12 brownnoise sinc -900 fade h 0.04 0.12 0.07 vol 0.3
render thud synth 0.13 sine 180:80 sine mix 360:160 fade q 0.004 0.13 0.11 vol 0.6
at thud 0.07
mix pull slide thud
finish pull -6
