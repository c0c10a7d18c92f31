# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# appstream_issues BUILD_DIR validate|validate-tree PATH: prints every issue appstreamcli
# reports on the metadata file or the installed tree PATH, pedantic ones aside, save two
# that name what this build lacks rather than a fault: the home page while the project has
# none (README.md, Licence) and, before AppStream 1.0, the developer element, which 1.0
# puts in place of developer_name.
appstream_issues() {
  local build=$1 mode=$2 path=$3 report issues tag
  local accepted=()
  grep -q '^TINTAR_HOMEPAGE:STRING=.' "$build/CMakeCache.txt" || accepted+=(url-homepage-missing)
  [[ "$(appstreamcli --version)" =~ version:\ 0\. ]] && accepted+=("unknown-tag developer")
  report=$(appstreamcli "$mode" --no-net --strict "$path" 2>&1) || true
  if ! grep -qE 'Validation (was successful|failed)' <<<"$report"; then
    echo "appstreamcli did not validate: $report"
    return
  fi
  issues=$(grep -E '^ *[EWI]: ' <<<"$report" || true)
  for tag in "${accepted[@]}"; do
    issues=$(grep -vE "^ *[WI]: [^ ]*: $tag\$" <<<"$issues" || true)
  done
  printf '%s' "$issues"
}
