// A video pad: it is played and edited as any pad.
