#!/usr/bin/env bash
# Makes a question database from the bundled sample questions: make-sample-db.sh FILE.
# Refuses to overwrite an existing file, so used marks are never lost by accident.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: make-sample-db.sh FILE}
if [ -e "$target" ]; then
    echo "make-sample-db.sh: $target exists already; remove it first to start afresh" >&2
    exit 1
fi
sqlite3 -bail "$target" < "$root/resources/sample-questions.sql"
