// A level meter: it shows its command's value itself.
