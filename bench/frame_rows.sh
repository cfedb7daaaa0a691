# The frame rows of scripts/bench's table, from what the frame programs
# printed: one "kind rate" line per kind and run, gathered per program and
# thread count in one folder: ours.txt (scene_frame_bench), irrlicht.txt
# (irrlicht_scene_bench) and ogre.txt (ogre_scene_bench) with the
# rasteriser's default number of threads, ours-2.txt, irrlicht-2.txt and
# ogre-2.txt with two. Each figure is the median of its runs. Sourced by
# scripts/bench (and by its test).
#
#   frame_rows FOLDER HEADLINE
#
# prints the rows and appends the headline rows (README's) to the file
# HEADLINE. Fails, printing nothing, when a figure is missing.

# The median of the runs' figures named $2 in file $1; fails when there are none.
median_of() {
  sed -n "s/^$2 //p" "$1" | sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) exit 1
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# Of the kinds named after file $1, the one whose median is the highest rate,
# as "kind rate"; fails when one has no figure.
fastest_of() {
  local file=$1 kind rate best="" best_rate=""
  shift
  for kind in "$@"; do
    rate=$(median_of "$file" "$kind") || return 1
    if [ -z "$best" ] || awk -v a="$rate" -v b="$best_rate" 'BEGIN { exit !(a > b) }'; then
      best=$kind
      best_rate=$rate
    fi
  done
  echo "$best $best_rate"
}
# "a / b" to three significant digits.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3g", a / b }'; }
ms() { awk -v rate="$1" 'BEGIN { printf "%.1f ms", 1000 / rate }'; }
# A ratio of frame times that must stay below a limit.
verdict() { awk -v r="$1" -v limit="$2" 'BEGIN { printf "< %s: %s", limit, (r < limit ? "met" : "missed") }'; }
# Frame rates compare as frame times: a target of n times the peer's rate is a ratio below 1 / n.
times_target() { awk -v r="$1" -v n="$2" 'BEGIN { printf "< %.3g (%s times its rate): %s", 1 / n, n, (r < 1 / n ? "met" : "missed") }'; }
share() { awk -v part="$1" -v whole="$2" 'BEGIN { printf "%.0f %% of the frame", 100 * part / whole }'; }

# The targets: our shadowed frame at least this many times the rate of
# OGRE's best shadowed technique and of Irrlicht's, and its time at most this
# many times that of our frame without shadows; with the default threads and
# with two.
OGRE_TARGET=1.2 IRRLICHT_TARGET=2 UNSHADOWED_TARGET=2.5
OGRE_TARGET_2=1.3 IRRLICHT_TARGET_2=2.2 UNSHADOWED_TARGET_2=3

# OGRE's kinds, and what its rows call them.
ogre_kind_text() {
  case $1 in
    modulative) echo "modulative stencil shadows (the scene lit, then darkened by black where a volume covers), textured" ;;
    modulative-untextured) echo "modulative stencil shadows, untextured (every object in its colour, white where it has a texture)" ;;
    additive) echo "additive stencil shadows (an ambient pass, then the light added where no volume covers), textured" ;;
    additive-untextured) echo "additive stencil shadows, untextured" ;;
  esac
}

frame_rows() {
  local dir=$1 headline=$2 out
  out=$(frame_rows_of "$dir" "$headline.new") || { rm -f "$headline.new"; return 1; }
  cat "$headline.new" >>"$headline"
  rm -f "$headline.new"
  echo "$out"
}

# The rows, the headline rows into file $2 (made anew); fails on a missing figure.
frame_rows_of() {
  local dir=$1 headline=$2 suffix
  : >"$headline"
  ours() { median_of "$dir/ours$suffix.txt" "$1"; }
  irr() { median_of "$dir/irrlicht$suffix.txt" "$1"; }
  ogre() { median_of "$dir/ogre$suffix.txt" "$1"; }
  local shadowed unshadowed clear first passes no_volumes no_fill refresh
  local irr_shadowed irr_unshadowed irr_clear ogre_unshadowed best best_kind best_rate
  local shadowed2 unshadowed2 first2 irr_shadowed2 irr_unshadowed2 ogre_unshadowed2 best2 best_kind2 best_rate2
  suffix=""
  shadowed=$(ours shadowed) && unshadowed=$(ours unshadowed) && clear=$(ours clear-only) &&
    first=$(ours first-drawing) && passes=$(ours passes) && no_volumes=$(ours no-volumes) &&
    no_fill=$(ours no-fill) && refresh=$(ours refresh-ms) &&
    irr_shadowed=$(irr shadowed) && irr_unshadowed=$(irr unshadowed) && irr_clear=$(irr clear-only) &&
    ogre_unshadowed=$(ogre unshadowed) && best=$(fastest_of "$dir/ogre.txt" modulative additive) || return 1
  suffix="-2"
  shadowed2=$(ours shadowed) && unshadowed2=$(ours unshadowed) && first2=$(ours first-drawing) &&
    irr_shadowed2=$(irr shadowed) && irr_unshadowed2=$(irr unshadowed) &&
    ogre_unshadowed2=$(ogre unshadowed) && best2=$(fastest_of "$dir/ogre-2.txt" modulative additive) || return 1
  best_kind=${best% *} best_rate=${best#* }
  best_kind2=${best2% *} best_rate2=${best2#* }

  # Frame time over frame time, like every other row: the peer's rate over ours.
  local vs_ogre vs_ogre2 vs_irr vs_irr2 vs_plain vs_plain2
  vs_ogre=$(ratio "$best_rate" "$shadowed")
  vs_ogre2=$(ratio "$best_rate2" "$shadowed2")
  vs_irr=$(ratio "$irr_shadowed" "$shadowed")
  vs_irr2=$(ratio "$irr_shadowed2" "$shadowed2")
  vs_plain=$(ratio "$unshadowed" "$shadowed")
  vs_plain2=$(ratio "$unshadowed2" "$shadowed2")
  {
    echo "| frames per second, 800 x 600, start view, light still: our z-fail frame with the six casters, vs OGRE 1.12's stencil shadows on the same scene, its faster technique ($best_kind, textured) | $shadowed fps | $best_rate fps | $vs_ogre | $(times_target "$vs_ogre" $OGRE_TARGET) |"
    echo "| frames per second, the same frame vs Irrlicht 1.8's shadow-volume scene nodes (z-fail) on the same scene | $shadowed fps | $irr_shadowed fps | $vs_irr | $(times_target "$vs_irr" $IRRLICHT_TARGET) |"
    echo "| our shadowed frame, vs our frame without shadows | $(ms "$shadowed") | $(ms "$unshadowed") | $vs_plain | $(verdict "$vs_plain" $UNSHADOWED_TARGET) |"
    echo "| frames per second with two rasteriser threads (LP_NUM_THREADS=2): our frame vs OGRE's faster technique ($best_kind2, textured) | $shadowed2 fps | $best_rate2 fps | $vs_ogre2 | $(times_target "$vs_ogre2" $OGRE_TARGET_2) |"
    echo "| frames per second with two rasteriser threads: our frame vs Irrlicht's | $shadowed2 fps | $irr_shadowed2 fps | $vs_irr2 | $(times_target "$vs_irr2" $IRRLICHT_TARGET_2) |"
    echo "| our shadowed frame vs our frame without shadows, two rasteriser threads | $(ms "$shadowed2") | $(ms "$unshadowed2") | $vs_plain2 | $(verdict "$vs_plain2" $UNSHADOWED_TARGET_2) |"
  } | tee -a "$headline"

  local kind rate rate2
  for kind in modulative modulative-untextured additive additive-untextured; do
    suffix=""
    rate=$(ogre "$kind") || return 1
    suffix="-2"
    rate2=$(ogre "$kind") || return 1
    echo "| frames per second, our frame vs OGRE's $(ogre_kind_text "$kind") | $shadowed fps | $rate fps | $(ratio "$rate" "$shadowed") | |"
    echo "| the same, two rasteriser threads | $shadowed2 fps | $rate2 fps | $(ratio "$rate2" "$shadowed2") | |"
  done
  echo "| frames per second without shadows, ours vs OGRE's scene with shadows off | $unshadowed fps | $ogre_unshadowed fps | $(ratio "$ogre_unshadowed" "$unshadowed") | |"
  echo "| the same, two rasteriser threads | $unshadowed2 fps | $ogre_unshadowed2 fps | $(ratio "$ogre_unshadowed2" "$unshadowed2") | |"
  echo "| frames per second without shadows, ours vs Irrlicht's scene with no shadow nodes | $unshadowed fps | $irr_unshadowed fps | $(ratio "$irr_unshadowed" "$unshadowed") | |"
  echo "| the same, two rasteriser threads | $unshadowed2 fps | $irr_unshadowed2 fps | $(ratio "$irr_unshadowed2" "$unshadowed2") | |"
  echo "| frames per second, a window that only clears and swaps (the ceiling), vs Irrlicht's | $clear fps | $irr_clear fps | $(ratio "$irr_clear" "$clear") | ceiling |"
  echo "| for comparison: OGRE's faster shadowed frame vs its frame without shadows | | $(ms "$best_rate") vs $(ms "$ogre_unshadowed") | $(ratio "$ogre_unshadowed" "$best_rate") | |"
  echo "| the same, two rasteriser threads | | $(ms "$best_rate2") vs $(ms "$ogre_unshadowed2") | $(ratio "$ogre_unshadowed2" "$best_rate2") | |"
  echo "| for comparison: Irrlicht's shadowed frame vs its frame without shadow nodes | | $(ms "$irr_shadowed") vs $(ms "$irr_unshadowed") | $(ratio "$irr_unshadowed" "$irr_shadowed") | |"
  echo "| our shadowed frame, vs the same frame drawn as the program first drew it, a call per vertex (in one process) | $(ms "$shadowed") | $(ms "$first") | $(ratio "$first" "$shadowed") | |"
  echo "| the same, two rasteriser threads | $(ms "$shadowed2") | $(ms "$first2") | $(ratio "$first2" "$shadowed2") | |"

  local fill_ms vertex_ms passes_ms rest_ms
  fill_ms=$(awk -v a="$passes" -v b="$no_fill" 'BEGIN { printf "%.1f", 1000 / a - 1000 / b }')
  vertex_ms=$(awk -v a="$no_fill" -v b="$no_volumes" 'BEGIN { printf "%.1f", 1000 / a - 1000 / b }')
  passes_ms=$(awk -v a="$passes" 'BEGIN { printf "%.1f", 1000 / a }')
  rest_ms=$(awk -v a="$no_volumes" 'BEGIN { printf "%.1f", 1000 / a }')
  echo "| profile of the shadowed frame, its passes one by one (depth, volumes, lit) | $passes_ms ms | | | |"
  echo "| profile: setting up, binning and filling the shadow volumes into the stencil buffer | $fill_ms ms | | $(share "$fill_ms" "$passes_ms") | |"
  echo "| profile: vertex work of the shadow volumes (sent and clipped, discarded before the rasteriser) | $vertex_ms ms | | $(share "$vertex_ms" "$passes_ms") | |"
  echo "| profile: depth pass and lit pass | $rest_ms ms | | $(share "$rest_ms" "$passes_ms") | |"
  echo "| profile: refresh of the six casters' shadow data for a moving light (none while it is still) | $refresh ms | | $(share "$refresh" "$passes_ms") | |"
}
