#pragma once

namespace kit {
struct Program;
}

namespace browse {

// The DetailPanel: reads the name at a sorted position (1 to 500) into the RecordBuffer and shows
// every field of it on rows 18 to 24, below the page. It stays there, over page turns and pointer
// moves, until the next full draw.
void showDetailPanel(kit::Program& program, int position);

} // namespace browse
