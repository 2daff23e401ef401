#!/bin/sh
# tools/guide-pictures.sh BUILD_DIR
#
# Draws the pictures of the documents anew with the programs built in
# BUILD_DIR (`make pictures`): docs/flowcharts/NAME.I.svg, list I of every
# example of the guide (examples/flowcharts/NAME.vrl), and docs/counter.svg,
# the list Counter of the bundled example project, which the README shows.
set -eu
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rm -f docs/flowcharts/*.svg
mkdir -p docs/flowcharts
for example in examples/flowcharts/*.vrl; do
    name=$(basename "$example" .vrl)
    cp "$example" "$work/"
    (cd "$work" && "$build/vormelc" -q --svg "$name.vrl")
    for picture in "$work/$name".*.SVG; do
        list=${picture#"$work/$name."}
        cp "$picture" "docs/flowcharts/$name.${list%.SVG}.svg"
    done
done

"$build/mkpro" examples/counter.mkpro "$work/COUNTER.PRO"
(cd "$work" && "$build/tarnic" -q COUNTER.PRO && "$build/vormelc" -q --svg COUNTER.VRL)
cp "$work/COUNTER.1.SVG" docs/counter.svg
echo "=== drawn anew: docs/counter.svg and docs/flowcharts/*.svg"
