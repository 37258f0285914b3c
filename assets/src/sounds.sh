#!/usr/bin/env bash
# Sound recipe, run by scripts/make-assets: sounds.sh WORK_DIR OUT_DIR.
# Everything is synthesised with sox; -R fixes the noise seed so reruns give identical files.
set -euo pipefail
w="$1"
out="$2"
sx() { sox -R -V1 "$@"; }
rate=(-r 44100)

# click: a falling sine blip over a tiny high noise tick, about 50 ms
sx -n "${rate[@]}" -c 1 "$w/blip.wav" synth 0.05 sine 2400/700 fade l 0 0.05 0.046
sx -n "${rate[@]}" -c 1 "$w/tick.wav" synth 0.006 whitenoise highpass 3000 fade t 0.0005 0.006 0.005 pad 0 0.044
sx -m -v 1 "$w/blip.wav" -v 0.5 "$w/tick.wav" "$w/click.wav" gain -n -1.5
lame --quiet --noreplaygain -b 96 -m m "$w/click.wav" "$out/click.mp3"

# cheers: a crowd roar made of layers, mixed, put in a big room, faded in and out
len=4.3
# the roar: broad pink noise that swells slowly, a little different left and right
sx -n "${rate[@]}" -c 2 "$w/roar.wav" synth "$len" pinknoise sinc 250-4200 tremolo 0.55 40 tremolo 1.3 25
# many open voices: noise through two vowel-like bands, fluttering like mixed shouts
sx -n "${rate[@]}" -c 2 "$w/ah.wav" synth "$len" pinknoise bandpass 720 260h bandpass 730 400h tremolo 5.3 45 tremolo 7.9 35 gain 10
sx -n "${rate[@]}" -c 2 "$w/eh.wav" synth "$len" pinknoise bandpass 1650 500h tremolo 6.7 50 tremolo 3.1 30 gain 8
# applause: bright noise chopped by beating tremolos into irregular claps
sx -n "${rate[@]}" -c 2 "$w/claps.wav" synth "$len" whitenoise highpass 1400 lowpass 7000 \
  tremolo 8.7 100 tremolo 11.3 90 tremolo 13.9 80
# a few whoops: voicy rising-falling sweeps at different moments and pitches
whoop() { # name delay start peak end length
  sx -n "${rate[@]}" -c 1 "$w/$1a.wav" synth "$(echo "$5 * 0.55" | bc -l)" sawtooth "$3/$4" fade q 0.05
  sx -n "${rate[@]}" -c 1 "$w/$1b.wav" synth "$(echo "$5 * 0.45" | bc -l)" sawtooth "$4/$6" fade q 0 -0 0.12
  sx "$w/$1a.wav" "$w/$1b.wav" "$w/$1.wav" lowpass 2200 bandpass 900 800h tremolo 6 20 pad "$2" 0 channels 2
}
whoop w1 0.35 420 880 700 0.75
whoop w2 1.25 560 1150 950 0.6
whoop w3 2.1 380 760 640 0.85
whoop w4 2.9 600 1250 1000 0.55
# one finger whistle
sx -n "${rate[@]}" -c 1 "$w/whistle.wav" synth 0.55 sine 2300/3100 fade q 0.04 0.55 0.2 pad 1.7 0 channels 2

sx -m -v 0.9 "$w/roar.wav" -v 0.55 "$w/ah.wav" -v 0.35 "$w/eh.wav" -v 0.22 "$w/claps.wav" \
  -v 0.10 "$w/w1.wav" -v 0.08 "$w/w2.wav" -v 0.09 "$w/w3.wav" -v 0.07 "$w/w4.wav" -v 0.05 "$w/whistle.wav" \
  "$w/crowd.wav" trim 0 "$len"
sx "$w/crowd.wav" "$w/cheers.wav" reverb 45 50 90 100 20 fade q 0.35 4.0 1.3 gain -n -1.5 trim 0 4.0
lame --quiet --noreplaygain -b 128 -m j "$w/cheers.wav" "$out/cheers.mp3"
echo "made click.mp3 and cheers.mp3"
