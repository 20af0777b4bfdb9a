#pragma once

namespace vx {

struct Tracker;

// Points DOS's disk transfer area at the browser's search record.
void pointDiskTransferArea(Tracker& t);
// Finds which of the drives A: to F: exist.
void probeDrives(Tracker& t);
// Reads the current directory into the file list.
void readDirectory(Tracker& t);
// Draws the eight visible lines of the file list and the path line.
void drawList(Tracker& t);

}  // namespace vx
