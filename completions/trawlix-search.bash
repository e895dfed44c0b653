# bash completion for trawlix-search

_trawlix_search() {
    local cur prev words cword
    _init_completion -n = || return

    case $prev in
        -f | --terms-file | -o | --output | --skipped | --term-report)
            _filedir
            return
            ;;
        -e | --term | -m | --mask | -j | --threads)
            return
            ;;
        -h | --help | --version)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-e --term -f --terms-file -m --mask -r --subfolders
            -c --case-sensitive -w --whole-word -E --patterns -s --show-found-text
            -d --documents --hidden
            -o --output --skipped --term-report -q --quiet -j --threads -h --help
            --version' -- "$cur"))
        return
    fi

    # What is searched: folders, or single files.
    _filedir
}
complete -F _trawlix_search trawlix-search
