/*
 * Decides which options --merge accepts and lays them over those read back from the shares.
 * check_merge_options works on the command line and keeps the accepted pairs in o.merge_tone;
 * options_of in merge.cpp later hands them to apply_tone_options, once the share's own line is
 * parsed and settled. One table of names serves both the check and the messages.
 */
#include "render/merge_options.h"

#include "render/option_values.h"

namespace {

// What only changes how the counts are shown, so that --merge may take it: one row each.
const char* const tone_names[] = {"--look", "--colours", "--background", "--brightness", "--gamma", "--vibrancy"};

bool is_tone_option(const std::string& name) {
  for (const char* n : tone_names)
    if (name == n) return true;
  return false;
}

}  // namespace

std::string tone_option_list() {
  std::string list;
  for (const char* n : tone_names) list += (list.empty() ? "" : ", ") + std::string(n);
  return list;
}

bool check_merge_options(bool random, const OptionPairs& base, const OptionPairs& given, PosterOptions& o,
                         std::string& error) {
  if (o.merge.empty()) return option_failure(error, "--merge wants the shares' files");
  if (o.share) return option_failure(error, "--merge and --share do not go together");
  if (random || !base.empty())
    return option_failure(error, "the shares name the picture: --merge takes no --from, --last or --random");
  for (const auto& pair : given)
    if (!is_tone_option(pair.first))
      return option_failure(error, pair.first + " is fixed by the shares; --merge may change only " + tone_option_list());
  o.merge_tone = given;
  return true;
}

// is_map is asked twice: first of the shares themselves, then again after the options are applied,
// because --colours=map would turn an attractor into a map. On failure o may already be changed.
bool apply_tone_options(const OptionPairs& tone, PosterOptions& o, std::string& error) {
  if (tone.empty()) return true;
  if (is_map(o))
    return option_failure(error, "a map's bands are stacked as they are: --merge of a map takes no " + tone_option_list());
  if (!apply_picture_options(tone, o, error)) return false;
  if (is_map(o)) return option_failure(error, "the shares hold an attractor's counts, which --colours=map cannot show");
  // Supersampled counts are refused for this look, whether it came from the merge or the shares.
  if (o.look == Look::Period && o.supersample > 1)
    return option_failure(error, "the shares were counted " + std::to_string(o.supersample) + " x " +
                                     std::to_string(o.supersample) + " a pixel, which --look=period cannot show");
  // The figures as the shares settled them, so that the merged poster's line names its points.
  o.points_given = o.orbits_given = true;
  return true;
}
