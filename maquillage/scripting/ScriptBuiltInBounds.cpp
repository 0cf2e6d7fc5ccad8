/*
 * Builds the JavaScript that replaces built-ins with wrappers under the same names. Some wrappers
 * refuse oversized input with a RangeError; others present an array-like through a proxy whose
 * length is read once, so that a long walk keeps passing through script functions, where the time
 * limit is heard. Order matters in the script: the originals are captured before the first define,
 * and the typed array wrappers come after the array ones, because their long path must take the
 * already wrapped join and toLocaleString. boundingScript then writes the numeric limits into the
 * text.
 */
#include "maquillage/scripting/ScriptBuiltInBounds.h"

namespace maquillage::script_built_in_bounds
{

namespace
{

/** Written against the built-ins as the context starts: a skin that replaces one afterwards only
    replaces its own view of it. The originals stay in this closure, out of the skin's reach. */
const char* const bounding = R"js(
(function () {
  'use strict';
  native function isProxy();
  // Everything these versions call is taken now: a skin that replaces "Reflect.apply" or
  // "Math.trunc" later must not reach the originals through them.
  var apply = Reflect.apply, get = Reflect.get, set = Reflect.set, has = Reflect.has, remove = Reflect.deleteProperty,
      defineProperty = Object.defineProperty, toObject = Object, toNumber = Number, toText = String, isArray = Array.isArray,
      trunc = Math.trunc, min = Math.min, Pinned = Proxy, iteratorKey = Symbol.iterator,
      parse = JSON.parse, arrays = Array.prototype, fill = arrays.fill, map = arrays.map, forEach = arrays.forEach,
      slice = arrays.slice, from = Array.from, raw = String.raw, texts = String.prototype, split = texts.split,
      replaceAll = texts.replaceAll, numberValue = Number.prototype.valueOf, textValue = texts.valueOf,
      regExp = RegExp.prototype, match = regExp[Symbol.match], matchAll = regExp[Symbol.matchAll],
      replace = regExp[Symbol.replace], splitByRegExp = regExp[Symbol.split], stringify = JSON.stringify,
      typedArrays = Object.getPrototypeOf (Int8Array.prototype),
      typedLength = Object.getOwnPropertyDescriptor (typedArrays, 'length').get, global = globalThis;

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

  /** The language's ToString, which refuses a symbol as the built-ins do. */
  function textOf (value) {
    return `${value}`;
  }

  /** The order "sort" gives when it is given none, as a script function: the built-in's own
      comparison of texts hears no time limit, and took half a minute over 8M numbers. */
  function textOrder (x, y) {
    var a = textOf (x), b = textOf (y);
    return a < b ? -1 : (a > b ? 1 : 0);
  }

  /** The built-in over walkable views of its receiver (and of the arrays "concat" joins); one that
      answers its receiver answers the receiver itself, not the view. */
  function walking (builtIn, name) {
    return function () {
      if (this == null)
        return apply (builtIn, this, arguments); // the built-in's own TypeError
      var object = toObject (this), values = arguments, view;
      // Each element's own toLocaleString is a built-in too: a long walk must hear the limit itself.
      // A short true array goes as it is, the built-in telling when it meets it again inside itself.
      view = name === 'toLocaleString' && ! (isPlainArray (object) && object.length <= MAX_UNHEARD)
             ? pinned (object, lengthOf (object.length)) : walkable (object);
      if (name === 'concat')
        values = apply (map, arguments, [walkable]);
      if (name === 'sort') {
        // Sorting copies every place into one array first: a huge length would ask for more than
        // V8's largest array holds.
        refuse ('sort', view.length, MAX_FILLED);
        if (arguments[0] === undefined)
          values = [textOrder];
      }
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

  /** A typed array's join or toLocaleString walks every element in one step (16M took 3 and 16
      seconds); a long one is walked as an array-like, which hears the time limit and gives the
      same text. */
  function typedWalking (builtIn, walked) {
    return function () {
      var length = apply (typedLength, this, []); // the built-in's own TypeError for what is no typed array
      return apply (length <= MAX_UNHEARD ? builtIn : walked, this, arguments);
    };
  }

  define (typedArrays, 'join', typedWalking (typedArrays.join, arrays.join));
  define (typedArrays, 'toLocaleString', typedWalking (typedArrays.toLocaleString, arrays.toLocaleString));

  /** A script function in the place of the replacer, which hears the time limit and counts the
      text as it grows. A replacer the skin gives is called first; a list of keys is kept to in a
      first, counting walk, and given to the built-in as it was. */
  function countingReplacer (replacer, space) {
    var given = typeof replacer === 'function' ? replacer : undefined;
    var keys = given === undefined && isArray (replacer) ? keysListed (replacer) : null;
    var indent = typeof space === 'number' ? min (10, space > 0 ? space : 0)
                                           : (typeof space === 'string' ? min (10, space.length) : 0);
    var charged = 0, root = true;
    return function (key, value) {
      if (given !== undefined)
        value = apply (given, this, [key, value]);
      else if (keys !== null && ! root && ! isArray (this) && ! (key in keys))
        return undefined;
      root = false;
      charged += key.length + indent + (typeof value === 'string' ? value.length + 4 : 8);
      if (charged > MAX_STRINGIFIED)
        throw new RangeError ('JSON.stringify: the text would be longer than ' + MAX_STRINGIFIED + ' characters');
      return value;
    };
  }

  /** The keys a list replacer names, as the built-in reads them. */
  function keysListed (list) {
    var keys = { __proto__: null }, length = lengthOf (list.length);
    for (var i = 0; i < length; ++i) {
      var item = list[i];
      if (typeof item === 'string' || typeof item === 'number' || isBoxedText (item))
        keys[textOf (item)] = true;
    }
    return keys;
  }

  function isBoxedText (item) {
    if (typeof item !== 'object' || item === null)
      return false;
    try { apply (numberValue, item, []); return true; } catch (notANumber) {}
    try { apply (textValue, item, []); return true; } catch (notAText) {}
    return false;
  }

  define (JSON, 'stringify', function (value, replacer, space) {
    var counting = countingReplacer (replacer, space);
    if (typeof replacer === 'function' || ! isArray (replacer))
      return apply (stringify, JSON, [value, counting, space]);
    apply (stringify, JSON, [value, counting, space]);
    return apply (stringify, JSON, [value, replacer, space]);
  });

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
    text = textOf (text);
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

  define (regExp, Symbol.matchAll, function (text) {
    return apply (matchAll, this, [boundedText ('matchAll', text)]);
  });

  define (regExp, Symbol.replace, function (text, replacement) {
    return apply (replace, this, [boundedText ('replace', text), replacement]);
  });

  define (String.prototype, 'replaceAll', function (pattern, replacement) {
    if (this == null)
      return apply (replaceAll, this, [pattern, replacement]);
    return apply (replaceAll, boundedText ('replaceAll', this), [pattern, replacement]);
  });

  /** Its parts are read in one step: a length of billions held the script thread for minutes. */
  define (String, 'raw', function (callSite) {
    var site = callSite == null ? null : toObject (callSite), parts = site === null ? null : site.raw;
    if (parts == null)
      return apply (raw, this, arguments); // the built-in's own TypeError
    parts = toObject (parts);
    var length = lengthOf (parts.length), values = apply (slice, arguments, [0]);
    refuse ('String.raw', length, MAX_FILLED);
    values[0] = { raw: pinned (parts, length) };
    return apply (raw, this, values);
  });

  /** Methods that walk the whole text in one step: over V8's longest texts they took seconds
      ("includes" of a long part six, "encodeURIComponent" sixteen). */
  function onBoundedText (builtIn, name) {
    return function () {
      if (this == null)
        return apply (builtIn, this, arguments);
      return apply (builtIn, boundedText (name, this), arguments);
    };
  }

  apply (forEach, ['includes', 'indexOf', 'lastIndexOf', 'localeCompare', 'normalize', 'replace', 'toLocaleLowerCase',
                   'toLocaleUpperCase', 'toLowerCase', 'toUpperCase', 'trim', 'trimEnd', 'trimStart'],
         [function (name) {
           if (typeof texts[name] === 'function')
             define (texts, name, onBoundedText (texts[name], name));
         }]);

  apply (forEach, ['decodeURI', 'decodeURIComponent', 'encodeURI', 'encodeURIComponent', 'escape', 'unescape'],
         [function (name) {
           var builtIn = global[name];
           if (typeof builtIn === 'function')
             define (global, name, function (text) { return apply (builtIn, undefined, [boundedText (name, text)]); });
         }]);
}) ();
)js";

} // namespace

// The limits are inclusive, as refuse and the length tests throw only above them. With a parts
// limit of 1000, a split without a limit asks the built-in for 1001 parts and throws if it gets
// them, while a split limited to 5 asks for 5. stringify charges an estimate for each entry: key
// "ab" with text "xyz" and no indent costs 2 + 0 + 7 = 9, and with a number 2 + 0 + 8 = 10. With a
// list replacer it runs twice, first to count and then for the result, so getters and toJSON
// methods run twice too.
juce::String boundingScript()
{
    // Each replace swaps every occurrence of the name in the text, so the limits reach V8 as plain
    // decimal literals. No placeholder is part of another, which is why the order of the calls
    // does not matter; a new name such as MAX_JSON_DEPTH would be broken by the MAX_JSON step. A
    // placeholder without a replace here stays an undeclared variable, which raises a
    // ReferenceError only when its line runs. The script must stay plain ASCII, as juce::String
    // expects of a char pointer.
    return juce::String (bounding)
        .replace ("MAX_JSON", juce::String (maxJsonTextLength))
        .replace ("MAX_FILLED", juce::String (maxFilledElements))
        .replace ("MAX_PARTS", juce::String (maxSplitParts))
        .replace ("MAX_MATCHED", juce::String (maxMatchedTextLength))
        .replace ("MAX_STRINGIFIED", juce::String (maxStringifiedLength))
        .replace ("MAX_UNHEARD", juce::String (maxUnheardElements));
}

} // namespace maquillage::script_built_in_bounds
