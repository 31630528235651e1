/*
 * Compares runtime classes, checking for null first because typeid throws on a dereferenced null
 * pointer.
 */
#include "Economy/ItemDescription.h"

#include <typeinfo>

bool SameItemKind(const ItemDescription* a, const ItemDescription* b) {
    return a && b && typeid(*a) == typeid(*b);
}
