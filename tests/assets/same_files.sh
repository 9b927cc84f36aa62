# Sourced by the asset checks. same_files MADE COMMITTED SHOWN_AS [FOLDER...]: MADE holds
# the same files as COMMITTED, byte for byte (only those below FOLDER..., when given).
# Names each that differs as SHOWN_AS/FILE; false when the sets or any file differ.
same_files() {
    made=$1
    committed=$2
    shown_as=$3
    shift 3
    listing() {
        dir=$1
        shift
        [ $# -gt 0 ] || set -- .
        (cd "$dir" && find "$@" -type f) | sed 's|^\./||' | LC_ALL=C sort
    }
    listing "$made" "$@" >"$work/made.list"
    listing "$committed" "$@" >"$work/committed.list"
    if ! diff "$work/made.list" "$work/committed.list"; then
        echo "another set of files than the committed one (< made, > committed)"
        return 1
    fi
    differ=0
    while read -r file; do
        if ! cmp -s "$made/$file" "$committed/$file"; then
            echo "differs from the committed file: $shown_as/$file"
            differ=1
        fi
    done <"$work/made.list"
    [ "$differ" -eq 0 ]
}
