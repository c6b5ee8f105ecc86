#pragma once
// The usage text of `velmorix render`.

const char* render_usage();
