#!/usr/bin/env bash
# Fails when a source file includes a header of a higher layer (see CONTRIBUTING.md, "Layers").
# Folders of one line may include each other's headers; a folder includes only its own line and the lines above.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(
    "base"
    "stats"
    "gamedata"
    "widgets"
    "presentation"
    "awards"
    "profile"
    "charts"
    "squad"
    "history"
    "game"
    "shell"
    "app tools"
)

declare -A rank
for i in "${!layers[@]}"; do
    for folder in ${layers[$i]}; do rank[$folder]=$i; done
done

status=0
while IFS=: read -r file line text; do
    from=${file%%/*}
    to=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    [[ -n "${rank[$from]:-}" && -n "${rank[$to]:-}" ]] || continue
    if ((rank[$to] > rank[$from])); then
        echo "$file:$line: $from/ must not include $to/ (a higher layer)" >&2
        status=1
    fi
done < <(git grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' -- '*.cpp' '*.h' '*.h.in')

# Every folder that holds sources has its place in the list above.
for folder in $(git ls-files '*.cpp' '*.h' | cut -d/ -f1 | sort -u); do
    case $folder in tests | bench | fuzz) continue ;; esac
    [[ $folder == *.* ]] && continue
    if [[ -z "${rank[$folder]:-}" ]]; then
        echo "scripts/check-layers.sh: the folder $folder/ has no layer" >&2
        status=1
    fi
done
exit $status
