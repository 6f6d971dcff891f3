// Handing memory the program has freed back to the system. Any thread.
#pragma once

// A scan allocates and frees far more than it keeps: parsed property lists, read headers, the records' copies
// on their way to the window. The allocator keeps what was freed for reuse, so a window that listed 50,000
// entries would go on holding twice the memory its list needs. Called once after such work; it costs a walk
// over the allocator's free lists, a few milliseconds.
void returnFreedMemory();
