package com.vorlix.zyb.install.test;

import com.vorlix.zyb.install.core.JUREBaseInfo;
import com.vorlix.zyb.install.core.JUREInfo;
import com.vorlix.zyb.install.core.JUREProgressInfo;
import com.vorlix.zyb.install.core.UREListener;
import java.util.ArrayList;
import java.util.List;

/** A Java listener that writes down what each event said while it was valid. */
final class Recorder implements UREListener {
  static final class Seen {
    final boolean progress;
    final int type;
    final int progressType;
    final int taskId;
    final String message;

    Seen(boolean progress, int type, int progressType, int taskId, String message) {
      this.progress = progress;
      this.type = type;
      this.progressType = progressType;
      this.taskId = taskId;
      this.message = message;
    }
  }

  final List<Seen> seen = new ArrayList<>();
  final List<JUREBaseInfo> kept = new ArrayList<>();

  @Override
  public void eventOccurred(JUREBaseInfo event) {
    kept.add(event);
    if (event instanceof JUREProgressInfo) {
      JUREProgressInfo p = (JUREProgressInfo) event;
      seen.add(new Seen(true, p.getType(), p.getProgressType(), p.getTaskID(), null));
    } else if (event instanceof JUREInfo) {
      JUREInfo i = (JUREInfo) event;
      seen.add(new Seen(false, i.getType(), 0, 0, i.getMessage()));
    }
  }

  @Override
  public String toString() {
    StringBuilder out = new StringBuilder();
    for (Seen s : seen) {
      out.append(String.format("%n  %s type=0x%x progress=0x%x task=%d %s", s.progress ? "P" : "I",
          s.type, s.progressType, s.taskId, s.message));
    }
    return out.toString();
  }

  boolean sawProgress(int progressType, int taskId) {
    for (Seen s : seen) {
      if (s.progress && s.progressType == progressType && s.taskId == taskId) return true;
    }
    return false;
  }

  boolean sawProgressType(int progressType) {
    for (Seen s : seen) {
      if (s.progress && s.progressType == progressType) return true;
    }
    return false;
  }

  int messages() {
    int count = 0;
    for (Seen s : seen) if (!s.progress) ++count;
    return count;
  }
}
