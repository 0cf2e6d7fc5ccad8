// The sequencer's record tools: not part of this product.
