.pragma library

// Whether `item` is `container` or lies inside it in the visual tree.
function inside(item, container) {
    for (let up = item; up; up = up.parent)
        if (up === container)
            return true;
    return false;
}
