#!/usr/bin/env bash
# Every shell script in the repository parses and is executable: a script that lost its
# mode or was rewritten by a code formatter fails here, not later in the middle of a run.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
while IFS= read -r script; do
  if ! bash -n "$script" 2>/dev/null; then
    echo "scripts: $script does not parse as bash"
    status=1
  fi
  if [ "$(git ls-files -s -- "$script" | cut -c1-6)" != 100755 ]; then
    echo "scripts: $script is not executable in git"
    status=1
  fi
done < <(git ls-files '*.sh' .ci/run)
exit $status
