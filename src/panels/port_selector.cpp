/*
 * A drop-down of serial ports that reads the port list again each time it opens, and keeps the
 * current choice while that port is still offered.
 */
#include "panels/port_selector.h"

#include <algorithm>

#include "platform/serial_port_list.h"

namespace quorvel {

void CPortSelector::Refill(const std::string& prefer) {
    const std::vector<std::string> ports = listPorts ? listPorts() : ListSerialPorts();
    const std::string wanted = prefer.empty() ? ChosenPort() : prefer;
    QStringList items;
    for (const std::string& port : ports)
        items << QString::fromStdString(port);
    SetItems(items);
    const auto at = std::find(ports.begin(), ports.end(), wanted);
    // With ports {A, B} and C wanted, index 0 is selected. An empty list selects -1, so ChosenPort
    // gives an empty string.
    SelectItem(at != ports.end() ? static_cast<int>(at - ports.begin()) : (ports.empty() ? -1 : 0));
}

std::string CPortSelector::ChosenPort() const {
    return SelectedIndex() < 0 ? std::string() : FieldText().toStdString();
}

void CPortSelector::ToggleDropDown() {
    if (!DropDownShown()) Refill();
    CMyCb::ToggleDropDown();
}

}  // namespace quorvel
