// A script (-e, --list, --load-program) that an ending signal stops saves
// nothing: the space reserved for its save goes, and the signal then ends
// the process as it would have (a shell sees status 128+n).
#pragma once

void install_script_signals();
