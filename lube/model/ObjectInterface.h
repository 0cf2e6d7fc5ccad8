#pragma once

#include "lube/model/Object.h"

namespace lube
{

/** Base of every interface of lube objects. Object is a virtual base, so an object that implements
    several interfaces is still one Object with one reference count and one listener list. */
class ObjectInterface : public virtual Object
{
protected:
    ObjectInterface() = default;
};

// Interfaces that exist as names only: no operations and no implementers yet, so every query for
// them answers "not implemented".
class Comparable : public ObjectInterface {};
class Composite : public ObjectInterface {};
class Editable : public ObjectInterface {};
class Enumerable : public ObjectInterface {};
class Logic : public ObjectInterface {};
class Numeric : public ObjectInterface {};
class Presentable : public ObjectInterface {};
class PrettyPrintable : public ObjectInterface {};
class Classifiable : public ObjectInterface {};
class Searchable : public ObjectInterface {};
class Storable : public ObjectInterface {};
class Variable : public ObjectInterface {};

} // namespace lube
