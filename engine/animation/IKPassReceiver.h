#pragma once
// Sets an animator's inverse-kinematics goals for the frame. Every enabled component on the
// animator's object that implements it is called once per animator update, after the clips have
// written the pose and before the goals are solved, while the animator's "ikPass" is on. The
// goals start each pass at weight 0: a receiver sets what it wants every time.

namespace engine::anim {

class Animator;

class IKPassReceiver {
public:
    virtual ~IKPassReceiver() = default;
    /// `layer` is the animator layer whose pass this is (0: the only one that has a pass).
    virtual void onAnimatorIK(Animator& animator, int layer) = 0;
};

}  // namespace engine::anim
