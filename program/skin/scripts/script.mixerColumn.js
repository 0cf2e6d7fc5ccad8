// A mixer strip: it sends and shows its column's commands itself.
