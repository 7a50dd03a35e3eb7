#pragma once

namespace quorvel {

// Makes the face names that the program asks for ("黑体", "微软雅黑", "Arial") resolve to
// fonts that exist on this machine. Call once after the application object exists and
// before the first window is built.
void InstallFontFaces();

}  // namespace quorvel
