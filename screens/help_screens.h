#pragma once
// The introduction page, and from it with Tab the sample-parameters page. Returns on Esc.

void help_screens();
