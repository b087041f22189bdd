#!/usr/bin/env bash
# The QML check sees the types the views read: the store's properties, the agents' objects and the Qt namespace's
# enums. For each case, a copy of a view passes it as the view does, with no warning naming the name it reads, and
# the same copy with that name misspelt fails it, naming the name and its type. The copy lives in a folder of its
# own (with the view's siblings, which it uses), never in the source tree.
#   qml-lint-catches-misspelling.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1"
build="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# view | what it reads | the misspelt form | the type the check must name
cases=(
  "app/ui/studio/EventsRoom.qml|Store.hapticsAvailable|Store.hapticsAvailible|vo::ProStore"
  "app/ui/agents/AgentsRoomBody.qml|AgentActions.room.summary|AgentActions.room.summery|vo::AgentsRoomState"
  "app/ui/kit/CanvasNotes.qml|Qt.AlignTop|Qt.AlignTopp|QtObject"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r view right wrong type <<<"$entry"
  name="${right##*.}"
  misspelt="${wrong##*.}"
  rm -rf "$work/views"
  cp -r "$src/$(dirname "$view")" "$work/views"
  copy="$work/views/$(basename "$view")"
  grep -qF "$right" "$copy" || { echo "$view no longer reads $right" >&2; exit 1; }

  "$src/scripts/check-qml.sh" --file "$view=$copy" "$build"
  # Spelt right, the name is known: no warning names it (not even one the baseline holds).
  if grep -w "$name" "$build/qmllint-file.log"; then
    echo "qmllint does not know $right in $view" >&2; exit 1
  fi

  sed -i "s/${right//./\\.}\b/$wrong/" "$copy"
  if out="$("$src/scripts/check-qml.sh" --file "$view=$copy" "$build" 2>&1)"; then
    echo "$out"; echo "a misspelt $right passed the QML check" >&2; exit 1
  fi
  echo "$out"
  grep -qF "Property \"$misspelt\" not found on type \"$type\"" <<<"$out" ||
    { echo "the QML check failed for another reason than the misspelt $right" >&2; exit 1; }
done
