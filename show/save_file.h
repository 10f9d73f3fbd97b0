// The typing game's save file MORIVEL.dat in the Windows directory (read only):
// 1136 bytes, of which bytes 16 to 25 are the player's name, padded with blanks.
#pragma once

constexpr int SaveFileSize = 1136;
constexpr int SaveNameOffset = 16;
constexpr int SaveNameSize = 10;

extern unsigned char SaveBuffer[SaveFileSize];  // the file as read
extern char PlayerName[SaveNameSize + 1];       // "MORIVEL   " until a file is read

// Reads up to 1136 bytes of the file into SaveBuffer (the bytes it does not
// give are 0) and copies its name bytes over PlayerName. False, with
// PlayerName unchanged, when the file does not open or its path does not fit
// 260 bytes.
bool ReadSaveFile();

// Cuts the blanks at the end of a 10-byte name: from position 9 down to 1 a
// blank becomes 0, and once the cut has started the first other character ends
// it. Position 0 is never changed.
void CutTrailingBlanks(char* name);
