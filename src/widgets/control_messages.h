#pragma once

namespace quorvel {

// Messages of the controls to their owners (wParam and lParam as noted).
enum ControlMessage : unsigned {
    kMsgEditEnded = 7036,       // editing ended; wParam: the field's end id
    kMsgRowChosen = 7047,       // pop-up row chosen (wParam: row) or grid selection changed
    kMsgEnterPressed = 7049,    // Enter in a field; wParam 0
    kMsgDependentRule = 7050,   // grid rule fired; wParam: column, lParam: value
    kMsgPopupFocusLost = 7052,  // pop-up closed; wParam 1 when the focus went to its field
    kMsgTextTyped = 7053,       // text changed by the operator; wParam: notify id
    kMsgTextSet = 7054,         // text set by the program; wParam: notify id
    kMsgCellCommitted = 7055,   // grid cell committed; wParam: row, lParam: column
};

}  // namespace quorvel
