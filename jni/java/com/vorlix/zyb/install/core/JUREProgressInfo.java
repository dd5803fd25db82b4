package com.vorlix.zyb.install.core;

/** A progress event: a task started, ended or moved on. */
public class JUREProgressInfo extends JUREBaseInfo {
  public static final int TASK_START = 0x200;
  public static final int TASK_END = 0x400;
  public static final int PERCENT = 0x800;

  /** Wraps an engine record; used by the engine for its own events. */
  public JUREProgressInfo(long address) {
    super(address);
  }

  /** A new engine progress record; the engine keeps it. */
  public JUREProgressInfo(int progressType, int taskId, int value, String function, int tpoint) {
    super(0);
    nativeObjAddr = createNewUREProgressInfo(progressType, taskId, value, function, tpoint);
  }

  public int getRunningTime() {
    return getRunningTimeNative();
  }

  public int getPercent() {
    return getPercentNative();
  }

  public int getStatus() {
    return getStatusNative();
  }

  public int getProgressType() {
    return getProgressTypeNative();
  }

  public int getTaskID() {
    return getTaskIDNative();
  }

  public String getTaskName() {
    return getTaskNameNative();
  }

  public boolean isFileset() {
    return isFilesetNative();
  }

  public void setRunningTime(int value) {
    setRunningTimeNative(value);
  }

  public void setPercent(int value) {
    setPercentNative(value);
  }

  public void setStatus(int value) {
    setStatusNative(value);
  }

  public void setProgressType(int value) {
    setProgressTypeNative(value);
  }

  public void setTaskID(int value) {
    setTaskIDNative(value);
  }

  public void setTaskName(String name) {
    setTaskNameNative(name);
  }

  private native long createNewUREProgressInfo(int progressType, int taskId, int value,
                                               String function, int tpoint);

  private native void setRunningTimeNative(int value);

  private native void setPercentNative(int value);

  private native void setStatusNative(int value);

  private native void setProgressTypeNative(int value);

  private native void setTaskIDNative(int value);

  private native void setTaskNameNative(String name);

  private native int getRunningTimeNative();

  private native int getPercentNative();

  private native int getStatusNative();

  private native int getProgressTypeNative();

  private native int getTaskIDNative();

  private native String getTaskNameNative();

  private native boolean isFilesetNative();
}
