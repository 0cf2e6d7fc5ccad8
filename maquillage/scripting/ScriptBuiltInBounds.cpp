#include "maquillage/scripting/ScriptBuiltInBounds.h"

namespace maquillage::script_built_in_bounds
{

namespace
{

/** Written against the built-ins as the context starts: a skin that replaces one afterwards only
    replaces its own view of it. The originals stay in this closure, out of the skin's reach. */
const char* const bounding = R"js(
(function (isProxy) {
  'use strict';
  // Everything these versions call is taken now: a skin that replaces "Reflect.apply" or
  // "Math.trunc" later must not reach the originals through them.
  var apply = Reflect.apply, get = Reflect.get, set = Reflect.set, has = Reflect.has, remove = Reflect.deleteProperty,
      defineProperty = Object.defineProperty, toObject = Object, toNumber = Number, toText = String, isArray = Array.isArray,
      trunc = Math.trunc, min = Math.min, Pinned = Proxy, iteratorKey = Symbol.iterator,
      parse = JSON.parse, arrays = Array.prototype, fill = arrays.fill, map = arrays.map, forEach = arrays.forEach,
      from = Array.from, split = String.prototype.split, replaceAll = String.prototype.replaceAll,
      regExp = RegExp.prototype, match = regExp[Symbol.match], replace = regExp[Symbol.replace],
      splitByRegExp = regExp[Symbol.split];

  /** In the place of the built-in, under its name: a skin that lists or names it sees no change. */
  function define (object, key, value) {
    var name = typeof key === 'symbol' ? '[' + key.description + ']' : key;
    defineProperty (value, 'name', { configurable: true, value: name });
    defineProperty (object, key, { writable: true, configurable: true, enumerable: false, value: value });
  }

  function refuse (what, size, most) {
    if (size > most)
      throw new RangeError (what + ': more than ' + most + ' elements');
  }

  /** The language's ToLength: what the built-ins themselves make of a length. */
  function lengthOf (value) {
    var number = trunc (toNumber (value));
    return number > 0 ? min (number, 9007199254740991) : 0;
  }

  /** The object seen through a length read once: the built-in reads that, and reaches each element
      through a script function, where the time limit is heard. The handler has no prototype, so
      that traps a skin adds to Object.prototype are not taken up. */
  function pinned (object, length) {
    return new Pinned (object, {
      __proto__: null,
      get: function (target, key) {
        if (key === 'length') return length;
        if (key === iteratorKey) return undefined;
        return get (target, key);
      },
      set: function (target, key, value) { return set (target, key, value); },
      has: function (target, key) { return has (target, key); },
      deleteProperty: function (target, key) { return remove (target, key); }
    });
  }

  /** A true array's length is its own data property, read again by the built-in as it was here. */
  function isPlainArray (object) {
    return isArray (object) && ! isProxy (object);
  }

  /** What a built-in that walks an array-like may be given: a true array of a modest length as it
      is, anything else pinned. Over a huge or sparse one, or an object whose length a getter or a
      proxy answers, the built-in would walk billions of places without hearing the time limit. */
  function walkable (value) {
    if (value === null || (typeof value !== 'object' && typeof value !== 'function'))
      return value;
    if (isPlainArray (value) && value.length <= MAX_FILLED)
      return value;
    return pinned (value, lengthOf (value.length));
  }

  /** The built-in over walkable views of its receiver (and of the arrays "concat" joins); one that
      answers its receiver answers the receiver itself, not the view. */
  function walking (builtIn, name) {
    return function () {
      if (this == null)
        return apply (builtIn, this, arguments); // the built-in's own TypeError
      var object = toObject (this), view = walkable (object);
      // Sorting copies every place into one array first: a huge length would ask for more than
      // V8's largest array holds.
      if (name === 'sort')
        refuse ('sort', view.length, MAX_FILLED);
      var values = name === 'concat' ? apply (map, arguments, [walkable]) : arguments;
      var result = apply (builtIn, view, values);
      return result === view ? object : result;
    };
  }

  apply (forEach, ['concat', 'copyWithin', 'every', 'filter', 'find', 'findIndex', 'findLast', 'findLastIndex', 'flat',
                   'flatMap', 'forEach', 'includes', 'indexOf', 'join', 'lastIndexOf', 'map', 'reduce',
                   'reduceRight', 'reverse', 'shift', 'slice', 'some', 'sort', 'splice', 'toLocaleString', 'unshift'],
         [function (name) {
           if (typeof arrays[name] === 'function')
             define (arrays, name, walking (arrays[name], name));
         }]);

  define (JSON, 'parse', function (text, reviver) {
    text = toText (text);
    if (text.length > MAX_JSON)
      throw new RangeError ('JSON.parse: the text is longer than ' + MAX_JSON + ' characters');
    return apply (parse, JSON, [text, reviver]);
  });

  define (arrays, 'fill', function () {
    if (this == null)
      return apply (fill, this, arguments);
    var object = toObject (this);
    var length = lengthOf (object.length);
    refuse ('fill', length, MAX_FILLED);
    if (isPlainArray (object))
      return apply (fill, object, arguments);
    apply (fill, pinned (object, length), arguments);
    return object;
  });

  define (Array, 'from', function (items, mapFn, thisArg) {
    if (items == null)
      return apply (from, this, [items, mapFn, thisArg]);
    var iterate = items[iteratorKey];
    if (iterate != null) {
      // Iterated through a script function, which hears the time limit; the iterator is asked for
      // once, as the built-in would.
      var once = { __proto__: null };
      once[iteratorKey] = function () { return apply (iterate, items, []); };
      return apply (from, this, [once, mapFn, thisArg]);
    }
    var object = toObject (items);
    var length = lengthOf (object.length);
    refuse ('Array.from', length, MAX_FILLED);
    return apply (from, this, [pinned (object, length), mapFn, thisArg]);
  });

  /** Asks for no more parts than the bound and one, so that it never makes the huge array to find
      out: more parts than V8's largest array holds end the whole program. */
  function splitting (builtIn) {
    return function (separator, limit) {
      var most = limit === undefined ? 4294967295 : limit >>> 0;
      var parts = apply (builtIn, this, [separator, min (most, MAX_PARTS + 1)]);
      refuse ('split', parts.length, MAX_PARTS);
      return parts;
    };
  }


  /** One match of a global expression for each character of a huge text is more than V8's largest
      array holds. The text is converted once, so that its toString cannot answer a longer one to
      the built-in. */
  function boundedText (what, text) {
    text = toText (text);
    if (text.length > MAX_MATCHED)
      throw new RangeError (what + ': the text is longer than ' + MAX_MATCHED + ' characters');
    return text;
  }

  define (String.prototype, 'split', splitting (split));

  // An expression also keeps the text it last matched, for as long as the skin's scripts live.
  var splitByBoundedRegExp = splitting (splitByRegExp);
  define (regExp, Symbol.split, function (text, limit) {
    return apply (splitByBoundedRegExp, this, [boundedText ('split', text), limit]);
  });

  define (regExp, Symbol.match, function (text) {
    return apply (match, this, [boundedText ('match', text)]);
  });

  define (regExp, Symbol.replace, function (text, replacement) {
    return apply (replace, this, [boundedText ('replace', text), replacement]);
  });

  define (String.prototype, 'replaceAll', function (pattern, replacement) {
    if (this == null)
      return apply (replaceAll, this, [pattern, replacement]);
    return apply (replaceAll, boundedText ('replaceAll', this), [pattern, replacement]);
  });
})
)js";

} // namespace

juce::String boundingScript()
{
    return juce::String (bounding)
        .replace ("MAX_JSON", juce::String (maxJsonTextLength))
        .replace ("MAX_FILLED", juce::String (maxFilledElements))
        .replace ("MAX_PARTS", juce::String (maxSplitParts))
        .replace ("MAX_MATCHED", juce::String (maxMatchedTextLength));
}

} // namespace maquillage::script_built_in_bounds
