#!/bin/sh
# Plays every level of the build at power and money levels 1, 3 and 5 with ragshot-balance and
# prints the results as Markdown: one summary table, then the tool's own tables.
#
# usage: tools/balance/balance_tables.sh [BUILD_DIR [RUNS [LEVELS...]]]
#   BUILD_DIR  where ragshot-balance was built (default: build)
#   RUNS       runs per table (default: 1000)
#   LEVELS     scene names (default: every scene of assets/build.json that is a level)
set -eu

here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$here/build"}
runs=${2:-1000}
[ $# -gt 2 ] && shift 2 || set --
tool="$build/tools/ragshot-balance"
[ -x "$tool" ] || { echo "balance_tables.sh: no $tool; build it first" >&2; exit 2; }

if [ $# -eq 0 ]; then
    set -- $(grep -o '"[A-Za-z0-9_-]*"' "$here/assets/build.json" | tr -d '"' | grep -v '^scenes$')
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
levels=""
for scene in "$@"; do
    for lvl in 1 3 5; do
        if ! "$tool" --level "$scene" --runs "$runs" --power "$lvl" --money-lvl "$lvl" \
                --csv "$work/$scene-$lvl.csv" >"$work/$scene-$lvl.txt" 2>"$work/$scene-$lvl.err"; then
            # Menus and other scenes without a cannon are not levels.
            grep -q "not a level" "$work/$scene-$lvl.err" && continue 2
            cat "$work/$scene-$lvl.err" >&2
            exit 1
        fi
        sed -n 's/^ragshot-balance: \([0-9]* runs in .*\)/  '"$scene"' at level '"$lvl"': \1/p' \
            "$work/$scene-$lvl.err" >&2
    done
    levels="$levels $scene"
done

echo "| Level | Power and money level | Win rate | Super shots | Distance: mean, median (p10 to p90) | Money per run: mean, median (p10 to p90) | Runs to the next power upgrade | Runs to the next money upgrade |"
echo "|---|---|---|---|---|---|---|---|"
for scene in $levels; do
    for lvl in 1 3 5; do
        awk -F, -v scene="$scene" -v lvl="$lvl" '
            NR > 1 { value[$5] = $6; median[$5] = $7; p10[$5] = $8; p90[$5] = $9 }
            END {
                printf "| %s | %s | %.1f%% | %.1f%% | %.0f, %.0f (%.0f to %.0f) | %.0f, %.0f (%.0f to %.0f) | %s (price %s) | %s (price %s) |\n",
                    scene, lvl, 100 * value["win_rate"], 100 * value["super_shot_rate"],
                    value["distance"], median["distance"], p10["distance"], p90["distance"],
                    value["money_per_run"], median["money_per_run"], p10["money_per_run"],
                    p90["money_per_run"], value["runs_to_next_power"], value["next_power_price"],
                    value["runs_to_next_money"], value["next_money_price"]
            }' "$work/$scene-$lvl.csv"
    done
done
for scene in $levels; do
    echo
    echo "### $scene"
    echo
    echo '```'
    for lvl in 1 3 5; do
        [ "$lvl" = 1 ] || echo
        cat "$work/$scene-$lvl.txt"
    done
    echo '```'
done
