#!/bin/sh
# Lint: ESLint and Prettier over the JavaScript, CSS, HTML and JSON of the
# tree (their ignore lists say what is left out), clang-format over the C++.
# Exits non-zero when any of the three finds something; all three always run.
#
#   tools/lint.sh          check
#   tools/lint.sh --fix    rewrite the formatting: prettier --write, clang-format -i
#                          (ESLint's findings are left to be fixed by hand)
set -u
cd "$(dirname "$0")/.."

fix=0
[ "${1:-}" = "--fix" ] && fix=1
bin=node_modules/.bin
status=0

cpp_files() {
  git ls-files -- 'shell/*.cpp' 'shell/*.h' 'tools/*.cpp' 'tools/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h'
}

if [ "$fix" -eq 1 ]; then
  "$bin/prettier" --write --log-level=warn . || status=1
  cpp_files | xargs clang-format -i || status=1
  exit "$status"
fi

echo "-- eslint"
"$bin/eslint" . || status=1
echo "-- prettier --check"
"$bin/prettier" --check --log-level=warn . || status=1
echo "-- clang-format --dry-run -Werror"
cpp_files | xargs clang-format --dry-run -Werror || status=1
[ "$status" -eq 0 ] && echo "lint: clean" || echo "lint: problems found (tools/lint.sh --fix rewrites the formatting)"
exit "$status"
