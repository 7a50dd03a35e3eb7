#pragma once

class QWidget;

namespace quorvel {

class CMyBt;

// What an instrument page keeps for switching: the last state code it received, the tab
// button that belongs to it (may be absent), the window shown in its area and the panel it
// hosts.
struct CPageSwtPrm {
    int lastCode = 0;
    CMyBt* tabButton = nullptr;
    QWidget* shownWindow = nullptr;
    QWidget* hostedPanel = nullptr;
};

}  // namespace quorvel
