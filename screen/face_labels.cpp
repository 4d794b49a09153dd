/*
 * Pads ASCII button names with label_indent blanks so they sit on a cap as the face's labels do;
 * face labels are returned unchanged.
 */
#include "screen/face_labels.h"

#include <cstring>

int label_indent(int length)
{
    if (length <= 1) return 2;
    return length >= 5 ? 0 : 1;
}

std::string face_label(const ButtonPlane& plane, bool ascii)
{
    if (!ascii) return plane.face;
    int length = static_cast<int>(std::strlen(plane.ascii));
    return std::string(static_cast<size_t>(label_indent(length)), ' ') + plane.ascii;
}
