#pragma once

// Labels whose "role" property is "heading" (the pages' and windows' titles)
// are exposed to screen readers as headings, so that a reader can jump
// between them and announces where a page starts. Safe to call more than once.
namespace ui {

void exposeHeadingLabels();

} // namespace ui
