// An attractor poster: every orbit's visits counted, then each row tone-mapped into the PNG;
// or, for a share, the counts into a counts file for --merge.
#include <cstdio>
#include <vector>

#include "render/blank_poster.h"
#include "render/counts_file.h"
#include "render/orbit_counts.h"
#include "platform/partial_file.h"
#include "render/png_file.h"
#include "render/poster.h"
#include "render/progress.h"
#include "render/tone.h"

namespace {

// Counts orbit visits on a supersampled grid and turns the counts into a PNG, or saves one share
// of them for a later merge. Drawing runs the orbits itself, all of them or one share's range;
// merging fills the same kind of grid from counts files. Both then check that something shows and
// end in write_poster, whose row makers only read the finished counts and so can run on several
// threads. Both take their grid from the same plan, `supersample` times the poster each way, which
// lets a share's size be compared with the poster's.
OrbitPlan plan_of(const PosterOptions& o) {
  const ImageParameters& p = o.picture;
  return {p.formula, p.a, p.b, p.c, p.d, p.x0, p.y0, o.view_xmin, o.view_xmax, o.view_ymin, o.view_ymax,
          o.width * o.supersample, o.height * o.supersample, o.points, o.orbits};
}

// An orbit with no more than unplotted_steps points adds 0; without the max its negative remainder
// would lower the sum for the others.
std::int64_t drawn_points(const OrbitPlan& plan) {
  std::int64_t drawn = 0;
  for (int orbit = 0; orbit < plan.orbits; ++orbit) drawn += std::max<std::int64_t>(orbit_points(plan, orbit) - unplotted_steps, 0);
  return drawn;
}

PngHeader poster_header(const PosterOptions& o) {
  PngHeader header;
  header.width = o.width;
  header.height = o.height;
  header.parameters = poster_line(o);
  header.dpi = o.dpi;
  header.kind = o.look == Look::Period ? PngKind::Indexed8 : PngKind::Rgb16;
  // The palette is filled for either kind, but PngWriter puts it in the file for Indexed8 only.
  if (o.gradient.empty()) poster_palette(o.picture.colour_scheme, o.picture.background, header.palette);
  else gradient_palette(o.gradient, o.picture.background, header.palette);
  return header;
}

// The counts of the whole poster, tone-mapped a row at a time on the writer's threads.
bool write_rows(const PosterOptions& o, const std::vector<std::uint32_t>& counts, PngFile& file, std::string& error) {
  const int s = o.supersample;
  // One output row covers s grid rows of width * s counts each: a width of 1000 with s = 3 gives
  // 9000. The cast comes first so that the product is not computed in int.
  const std::size_t stride = static_cast<std::size_t>(o.width) * s * s;  // counts of one output row
  if (o.look == Look::Period) {
    const PeriodShades shade(o.picture.background);
    return file.write_rows(
        [&](int r, void* out) {
          auto* row = static_cast<std::uint8_t*>(out);
          for (int col = 0; col < o.width; ++col) row[col] = shade(counts[r * stride + col]);
        },
        error);
  }
  const OrbitPlan plan = plan_of(o);
  // The mean visits per grid cell come from the plan, not from the counts, so a merged poster gets
  // the same tone as one drawn whole. Points that fall outside the window are included: 4000000
  // drawn points on a 2000 by 1000 grid give 2.
  const double mean = static_cast<double>(drawn_points(plan)) / (static_cast<double>(plan.width) * plan.height);
  const ToneRamp ramp = o.gradient.empty() ? scheme_ramp(o.picture.colour_scheme, o.picture.background)
                                            : gradient_ramp(o.gradient, o.picture.background);
  const SmoothTone tone(ramp, o.tone, mean);
  return file.write_rows(
      [&](int r, void* out) { tone.row(counts.data() + r * stride, o.width, s, static_cast<std::uint16_t*>(out)); },
      error);
}

// The poster's rows into its file, the progress showing them.
int write_poster(const PosterOptions& o, const std::vector<std::uint32_t>& counts, PngFile& file) {
  std::string error;
  progress_start("writing", "rows", o.height, o.quiet);
  file.on_rows_written(progress_add);
  // The commit is tried only when every row was written, and the progress ends whichever of the
  // two fails.
  const bool written = write_rows(o, counts, file, error) && file.commit(error);
  progress_end();
  return written ? 0 : poster_failure(error, render_output_failed);
}

}  // namespace

int draw_attractor_poster(const PosterOptions& o) {
  const OrbitPlan plan = plan_of(o);
  int first = 0, last = plan.orbits;
  // `shares` of 0 means the whole poster, and the range stays at all orbits.
  if (o.shares) share_orbits(plan, o.share, o.shares, first, last);
  PngFile file;
  std::string error;
  if (!orbits_can_draw(plan, error)) return poster_failure(error, render_bad_input);
  // Opened before the counting, so that an output that cannot be made is reported before the long
  // work rather than after it.
  if (!o.shares && !file.open(o.output, poster_header(o), error, poster_threads(o))) return poster_failure(error, render_output_failed);
  if (o.shares && !written_in_place(o.output)) {
    PartialFile probe;  // a share's file is written at the end: that it can be made is known now
    if (!probe.create(o.output, error)) return poster_failure(error, render_output_failed);
  }
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(plan.width) * plan.height, 0);
  std::int64_t steps = 0;
  for (int orbit = first; orbit < last; ++orbit) steps += orbit_points(plan, orbit);
  progress_start("counting", "points", steps, o.quiet);
  count_orbits(plan, first, last, poster_threads(o), counts.data(), progress_add);
  if (o.shares) {
    progress_end();
    CountsHeader header{plan.width, plan.height, o.share, o.shares, static_cast<std::uint64_t>(steps), poster_line(o)};
    if (!write_counts_file(o.output, header, counts.data(), error, poster_threads(o))) return poster_failure(error, render_output_failed);
    return 0;
  }
  // Checked before any row is written, since a blank grid is reported as bad input and not drawn.
  if (!counts_show_something(plan, o.supersample, counts.data(), error)) {
    progress_end();
    return poster_failure(error, render_bad_input);
  }
  return write_poster(o, counts, file);
}

int merge_attractor_shares(const PosterOptions& o, const std::string& line, const std::vector<std::string>& files) {
  const OrbitPlan plan = plan_of(o);
  std::string error;
  if (!merged_poster_fits_memory(o, error)) return poster_failure(error, render_bad_input);  // before the grid
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(plan.width) * plan.height, 0);
  std::vector<bool> seen;
  for (const std::string& path : files) {
    CountsHeader header;
    // The first read takes the header alone, with no grid. The counts are read into the shared
    // grid only after the share has proved to belong here and to be new, because a wrong or
    // repeated one could not be taken out again.
    if (!read_counts_file(path, header, nullptr, error)) return poster_failure(error, render_bad_input);
    if (header.parameters != line || header.width != plan.width || header.height != plan.height)
      return poster_failure("velmorix render: " + path + " is a share of another poster", render_bad_input);
    // The first file sets how many shares there must be; the others have to agree. Shares are
    // numbered from 1, hence the - 1 in the indices.
    if (seen.empty()) seen.assign(header.shares, false);
    if (static_cast<int>(seen.size()) != header.shares || seen[header.share - 1])
      return poster_failure("velmorix render: " + path + " repeats share " + std::to_string(header.share) + " or counts " +
                                std::to_string(header.shares) + " shares where the others do not",
                            render_bad_input);
    seen[header.share - 1] = true;
    if (!read_counts_file(path, header, &counts, error)) return poster_failure(error, render_bad_input);
  }
  // With shares 1 and 3 of 3 read, `seen` is true, false, true and share 2 is named as missing.
  // With no files at all this loop does nothing, and the check after it refuses the zero grid.
  for (std::size_t i = 0; i < seen.size(); ++i)
    if (!seen[i]) return poster_failure("velmorix render: share " + std::to_string(i + 1) + " of " + std::to_string(seen.size()) + " is missing", render_bad_input);
  if (!counts_show_something(plan, o.supersample, counts.data(), error)) return poster_failure(error, render_bad_input);
  PngFile file;
  if (!file.open(o.output, poster_header(o), error, poster_threads(o))) return poster_failure(error, render_output_failed);
  return write_poster(o, counts, file);
}
