# bash completion for polysection                                      -*- shell-script -*-

# The option names are read from the program's own --help, so they are always the ones the
# program takes: each line of the option list starts with "-x, --name" or "--name".
_polysection_options() {
    "$1" --help </dev/null 2>/dev/null |
        LC_ALL=C sed -nE 's/^ +(-[[:alnum:]], +)?(--[[:alnum:]-]+).*/\1\2/p' | tr -s ', ' '\n'
}

# The formats likewise, from the --format line of the help, up to ";" or "(":
# "--format=ВИД    png, svg, pdf или model (…".
_polysection_formats() {
    "$1" --help </dev/null 2>/dev/null |
        LC_ALL=C sed -nE 's/^ +--format=[^ ]+ +([^;(]*).*/\1/p' | tr ', ' '\n\n' |
        LC_ALL=C grep -E '^[a-z0-9]+$'
}

_polysection() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} i
    COMPREPLY=()
    # "=" is a word break, so "--format=p" arrives as "--format" "=" "p".
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    if [[ $prev == --format ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_polysection_formats "$1")" -- "$cur")
        return
    fi
    # The solids by name; their sizes follow the colon.
    if [[ $prev == --solid ]]; then
        compopt -o nospace 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -W 'cube: box: prism: pyramid: tetrahedron: octahedron:' -- "$cur")
        return
    fi
    # A name, a point or a plane is the user's own text.
    if [[ $prev == --names || $prev == --point || $prev == --plane ]]; then
        return
    fi
    if [[ $prev == --view ]]; then
        mapfile -t COMPREPLY < <(compgen -W 'standard cabinet isometric dimetric' -- "$cur")
        return
    fi
    if [[ $prev == --page ]]; then
        mapfile -t COMPREPLY < <(compgen -W 'a4' -- "$cur")
        return
    fi
    if [[ $prev == --hidden ]]; then
        mapfile -t COMPREPLY < <(compgen -W 'dashed solid' -- "$cur")
        return
    fi
    # After "--" every word is a model; before it a word starting with "-" is an option.
    for ((i = 1; i < COMP_CWORD; i++)); do
        [[ ${COMP_WORDS[i]} == -- ]] && break
    done
    if [[ $cur == -* && $i -eq $COMP_CWORD && $prev != -o && $prev != --output ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_polysection_options "$1")" -- "$cur")
        return
    fi
    # A model, or the picture file or folder after -o: any file name.
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}

complete -F _polysection polysection
