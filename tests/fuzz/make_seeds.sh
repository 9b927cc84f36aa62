#!/bin/sh
# Writes the drop fuzzer's seed corpus: tiny pictures in every format the game
# reads, each followed by the 16 script bytes that the fuzzer takes from an input's
# end (drop target, events, shuffle draws), drawn from a hash of the seed's name.
# Needs ImageMagick's convert. Usage: make_seeds.sh [folder]
set -eu
out=${1:-$(dirname "$0")/seeds}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# name  convert-arguments (the source picture first, the output last)
picture() {
    name=$1
    shift
    convert "$@" "$work/$name"
    # The script bytes, as octal escapes for printf.
    escapes=$(printf '%s' "$name" | sha256sum | cut -c1-32 | sed 's/../& /g' | {
        read -r bytes
        for byte in $bytes; do printf '\\%03o' "0x$byte"; done
    })
    cat "$work/$name" > "$out/$name"
    # shellcheck disable=SC2059
    printf "$escapes" >> "$out/$name"
}

gradient="-size 25x20 gradient:red-blue -strip"
picture gradient.png $gradient -depth 8 -define png:exclude-chunks=date,time
picture gradient-16bit.png $gradient -depth 16 -define png:exclude-chunks=date,time
picture grey-alpha.png -size 10x10 gradient:white-black -alpha set -channel A -evaluate set 50% -type GrayscaleAlpha -strip -define png:exclude-chunks=date,time
picture palette.png -size 10x10 xc:yellow -fill navy -draw "rectangle 2,2 6,6" -type Palette -strip -define png:exclude-chunks=date,time
picture five.png -size 5x5 pattern:checkerboard -strip -define png:exclude-chunks=date,time
picture four.png -size 4x4 xc:green -strip -define png:exclude-chunks=date,time
picture dot.png -size 1x1 xc:white -strip -define png:exclude-chunks=date,time
picture wide.png -size 700x5 xc:orange -strip -define png:exclude-chunks=date,time
picture baseline.jpg $gradient -quality 60
picture progressive.jpg $gradient -interlace JPEG -quality 60
picture cmyk.jpg $gradient -colorspace CMYK -quality 60
picture rotated.jpg $gradient -quality 60
# An EXIF block right after the start marker: orientation 6, turned a quarter clockwise.
{
    head -c 2 "$out/rotated.jpg"
    printf '\377\341\000\042Exif\000\000MM\000\052\000\000\000\010\000\001\001\022\000\003\000\000\000\001\000\006\000\000\000\000\000\000'
    tail -c +3 "$out/rotated.jpg"
} > "$work/rotated" && mv "$work/rotated" "$out/rotated.jpg"
picture grey.jpg -size 10x10 gradient:white-black -strip -colorspace Gray -quality 60
picture still.gif $gradient -colors 16
picture animated.gif -delay 10 -size 10x10 xc:red xc:blue -loop 0
picture bitmap.bmp $gradient
picture icon.ico -size 16x16 gradient:green-white -strip
picture image.tiff $gradient -compress LZW
picture image.webp $gradient -quality 50
picture bits.pbm -size 10x10 pattern:checkerboard
picture grey.pgm -size 10x10 gradient:white-black
picture colour.ppm $gradient
picture bits.xbm -size 10x10 pattern:checkerboard
picture pixels.xpm -size 10x10 xc:red -fill blue -draw "point 3,3"
picture frames.mng -delay 10 -size 10x10 xc:red xc:blue
echo "Seeds written to $out: $(ls "$out" | wc -l) files, $(cat "$out"/* | wc -c) bytes"
