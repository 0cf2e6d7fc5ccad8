#pragma once

namespace marlowfen_engine
{

/** The main grid as the session animations light it. The session implements it. Message thread. */
class AnimationGrid
{
public:
    virtual ~AnimationGrid() = default;
    virtual int getRowCount() const = 0;
    virtual int getColumnCount() const = 0;
    /** Shows the pad lit or dark whatever it plays (its displayed state, forced). */
    virtual void setPadLit (int column, int row, bool lit) = 0;
    /** Every pad shows its real state again. */
    virtual void refreshPads() = 0;
};

} // namespace marlowfen_engine
