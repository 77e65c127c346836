#include "editor/edit_flow.hpp"

#include "editor/form_editor.hpp"
#include "kit/program.hpp"
#include "store/sort_index.hpp"

#include <algorithm>
#include <cassert>

namespace editor {

namespace {

constexpr std::string_view kEditStatus = " F10 is END EDIT ";

} // namespace

void editNames(kit::Program& program, int pointedPosition) {
    auto& records = program.records();
    // Position 1 heads the book and is never changed; position 2, the owner's entry, may be.
    if (pointedPosition < store::kOwnerRecord) {
        records.closeRecordFile();
        return;
    }
    assert(pointedPosition <= program.user().recordCount);
    int p = pointedPosition;
    const auto writeBack = [&] { program.replaceRecord(program.index().position[p]); };
    for (;;) {
        records.readRecord(program.index().position[p]);
        drawFormScreen(program, kEditStatus);
        FormEditor form(program);
        form.draw();
        if (form.edit() == FormOutcome::EndRequested) break;
        writeBack();
        p = std::min<int>(p + 1, program.user().recordCount);
    }
    program.screen.clearToBlack();
    // F10 writes the fields as last stored: what was typed into the field being edited is lost.
    writeBack();
    records.closeRecordFile();
}

} // namespace editor
