#pragma once

namespace lube
{

class Value;
class Values;

/** Sorts values into classes: a classifier is fed values and hands out one value per class. */
class Classifier
{
public:
    virtual ~Classifier() = default;

    virtual void addValue (const Value& value) = 0;

    /** One value per class, valid until the next call or the classifier's end. */
    virtual const Values& getClasses() = 0;

    virtual void setClasses (const Values& classes) = 0;
    virtual bool contains (const Value& value) = 0;
};

} // namespace lube
