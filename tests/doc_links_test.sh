#!/usr/bin/env bash
# The links of the tree's Markdown files (the README, docs/, bench/,
# platform/): every link to a file or folder of the source, inline
# ([text](path), ![picture](path)) or by reference ([name]: path), must
# lead to one that is there, so that a file moved or renamed cannot leave
# a page pointing at nothing. Links to the web and to a page's own
# headings are left alone.
# Usage: doc_links_test.sh BIN_DIR SOURCE_DIR
set -u
source "${BASH_SOURCE[0]%/*}/check_support.bash"

source_dir=$(cd "${2:?usage: doc_links_test.sh BIN_DIR SOURCE_DIR}" && pwd)

faults=$(python3 - "$source_dir" << 'EOF'
import glob, os, re, sys
source = sys.argv[1]
pages = [os.path.join(source, "README.md")]
for folder in ("docs", "bench", "platform"):
    pages += sorted(glob.glob(os.path.join(source, folder, "*.md")))
for page in pages:
    text = open(page, encoding="utf-8").read()
    # Code is no link: fenced blocks and code spans go first.
    text = re.sub(r"^ *```.*?^ *```", "", text, flags=re.S | re.M)
    text = re.sub(r"`[^`]*`", "", text)
    targets = re.findall(r"\]\(([^)\s]+)\)", text)
    targets += re.findall(r"^\[[^\]]+\]:\s*(\S+)", text, flags=re.M)
    for target in targets:
        if re.match(r"[a-z]+:", target) or target.startswith("#"):
            continue
        path = os.path.normpath(os.path.join(os.path.dirname(page), target.split("#")[0]))
        if not os.path.exists(path):
            print(f"{os.path.relpath(page, source)}: the link to {target} leads to nothing")
EOF
)
[ -z "$faults" ] || fail "$faults"

finish_checks "Every link of the Markdown files leads to a file of the source"
