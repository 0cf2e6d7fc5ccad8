// Texts the skin's scripts show: they are written where they are shown.
