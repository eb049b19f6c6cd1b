// Start-up of value persistence: opens the door through which the lower
// layers reach the writer, the scanner and the reader.
#pragma once

void register_persistence();
