# shellcheck shell=bash
# INI files as the program writes them, for the scripts that prepare and read its files.

# Writes an INI file: UTF-8 with a byte-order mark, CR LF line ends.
#   write_ini FILE LINE...
write_ini() {
    local file=$1
    shift
    printf '\xef\xbb\xbf' >"$file"
    printf '%s\r\n' "$@" >>"$file"
}

# The value of a key in a file (the first such line, byte-order mark and CR removed).
#   ini_value FILE KEY
ini_value() {
    sed -e '1s/^\xef\xbb\xbf//' -e 's/\r$//' "$1" | sed -n "s/^$2=//p" | head -n 1
}
